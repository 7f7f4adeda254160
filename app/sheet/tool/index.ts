/** The sheet comparison tool on "/csv/" and "/excel/". */
export { default as SheetDiffTool } from './SheetDiffTool.svelte';
export { CSV_CONFIG, EXCEL_CONFIG, type SheetToolConfig } from './config';
