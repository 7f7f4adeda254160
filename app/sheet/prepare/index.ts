/**
 * Table preparation before the table engine: header row, dates, column order,
 * sorting, row maps, and the Compare / Re-render requests built from them.
 */
export {
  prepareTable,
  keepsTables,
  prepareSides,
  defaultPrepareOptions,
  type PrepareOptions,
  type PreparedTable,
  type PreparedSides,
} from './prepare';
export { detectHeaderRow } from './header-row';
export { readDateText, isDayFirst } from './dates';
export { relabelResult, type RowMaps } from './row-labels';
export { compareText, compareSortKeys } from './ordering';
export {
  displayFlags,
  buildDiffRequest,
  SheetComparer,
  type DisplayOptions,
  type DiffRequestBuild,
  type TableRequester,
} from './compare';
export { statusCounts, type StatusCounts } from '../table-engine';
