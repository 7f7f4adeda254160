export { default as TextDiffTool } from './TextDiffTool.svelte';
