import type { HandleClientError } from '@sveltejs/kit';
import { isModuleLoadFailure, reloadOnceAfterModuleFailure } from './reload-once';

export const handleError: HandleClientError = ({ error, status, event }) => {
  if (isModuleLoadFailure(error)) {
    // Load the address that failed with a full page load, once.
    reloadOnceAfterModuleFailure(() => location.assign(event.url.href));
  } else if (status !== 404) {
    console.warn('View error', error);
  }
  return { message: error instanceof Error ? error.message : 'Internal Error' };
};
