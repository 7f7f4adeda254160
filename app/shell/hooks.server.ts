import type { Handle } from '@sveltejs/kit';
import { localeOfPath, textDirection } from './locale';

// Pre-rendered pages carry their locale's language and text direction on the root element.
export const handle: Handle = ({ event, resolve }) => {
  const locale = localeOfPath(event.url.pathname);
  return resolve(event, {
    transformPageChunk: ({ html }) =>
      html.replace('%jx.lang%', locale).replace('%jx.dir%', textDirection(locale)),
  });
};
