/** The document tool's page. */
export { default as DocumentDiffTool } from './DocumentDiffTool.svelte';
