/** Name of the local comparison database. */
export const indexedDBName = 'juxtra-local-diffs';
