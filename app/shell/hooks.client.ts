import type { HandleClientError } from '@sveltejs/kit';
import { isModuleLoadFailure, reloadOnceAfterModuleFailure } from './reload-once';

export const handleError: HandleClientError = ({ error, status }) => {
  if (isModuleLoadFailure(error)) reloadOnceAfterModuleFailure(() => location.reload());
  else if (status !== 404) console.warn('View error', error);
  return { message: error instanceof Error ? error.message : 'Internal Error' };
};
