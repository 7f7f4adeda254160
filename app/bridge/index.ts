export { hostObject, invoke, isDesktop, fileNameHeaders, type JuxtraHost } from './host';
export { saveBlobDesktop, downloadBlob, exportPageUrl } from './save';
export { convertLocally, NoLocalConverterError } from './convert';
export { openExternal } from './external';
export { consent, ConversionConsent } from './consent.svelte';
