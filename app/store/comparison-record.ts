/** Records of the local comparison store, one object store per tool. */

export type ToolType = 'text' | 'csv' | 'excel' | 'pdf' | 'image';

export const TOOL_TYPES: readonly ToolType[] = ['text', 'csv', 'excel', 'pdf', 'image'];

/** Object store of each tool type. */
export const STORE_NAMES = {
  text: 'text-diffs',
  csv: 'csv-diffs',
  excel: 'excel-diffs',
  pdf: 'pdf-diffs',
  image: 'image-diffs',
} as const satisfies Record<ToolType, string>;

export type StoreName = (typeof STORE_NAMES)[ToolType];

/** Comments of the comparison as the comment store keeps them; the store does not look inside. */
export type StoredAnnotations = unknown[];

export interface TextComparisonData {
  original: string;
  modified: string;
  language: string;
  annotations: StoredAnnotations;
}

/** A table: rows of cell texts. */
export type Aoa = string[][];

export interface SheetComparisonData {
  originalAoa: Aoa;
  modifiedAoa: Aoa;
  annotations: StoredAnnotations;
}

export interface PdfComparisonData {
  original: Blob;
  modified: Blob;
  changeCount: number;
}

/** Either image may be missing in an entry; the image tool reports that on restore. */
export interface ImageComparisonData {
  originalBlob?: Blob;
  modifiedBlob?: Blob;
}

export interface ComparisonDataByType {
  text: TextComparisonData;
  csv: SheetComparisonData;
  excel: SheetComparisonData;
  pdf: PdfComparisonData;
  image: ImageComparisonData;
}

interface RecordFields<T extends ToolType> {
  id: string;
  type: T;
  /** Milliseconds since 1970; set by the store on every save. */
  timestamp: number;
  title?: string;
  originalFileName?: string;
  modifiedFileName?: string;
  data: ComparisonDataByType[T];
}

/** A saved comparison; narrowing on `type` narrows `data`. */
export type ComparisonRecord<T extends ToolType = ToolType> = {
  [K in T]: RecordFields<K>;
}[T];

/** What a tool hands to save: `type` and `timestamp` are set by the store, `id` is kept when given. */
export type NewComparison<T extends ToolType = ToolType> = {
  [K in T]: Omit<RecordFields<K>, 'id' | 'type' | 'timestamp'> & { id?: string };
}[T];
