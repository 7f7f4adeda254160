// Document comparison engine: records, the worker client and the ignore filter.
export type {
  ChangeKind,
  ChangeRecord,
  CompareReply,
  CompareRequest,
  FigureRecord,
  GraphicChange,
  Hunk,
  IgnoreOptions,
  PageMark,
  PagePair,
  PageRect,
  WordToken,
} from './types';
export {
  DocumentDiffClient,
  isSuperseded,
  startDocumentDiffClient,
  type WorkerLike,
} from './client';
