/** The image comparison tool on "/image/". */
export { default as ImageDiffTool } from './ImageDiffTool.svelte';
