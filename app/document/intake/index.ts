/** Loading a document into a side: conversion, decryption, opening and text extraction. */
export {
  type Side,
  type LoadedDocument,
  type PasswordCallback,
  LoadCancelled,
  LoadError,
} from './types';
export { ACCEPT, isPdfFile, isOfficeFile, pdfNameFor } from './file-kinds';
export { openPdf, type OpenPdfDeps } from './open-pdf';
export { convertToPdf, type ConvertDeps } from './convert';
export { detectTrackedChanges } from './tracked-changes';
export {
  loadSide,
  displayNameOf,
  trackedChangesMarkOf,
  type LoadHooks,
  type LoadedSide,
  type NoticeKind,
} from './load-side';
export {
  fileFromBytes,
  fetchSamples,
  historyFiles,
  historyRecordOf,
  sharedFiles,
  shareContentOf,
  SAMPLE_PATHS,
  SAMPLES_FAILED,
  NO_HISTORY_DOCUMENTS,
  LOAD_BOTH_FIRST,
} from './sources';
export * from './messages';
