import type { Reroute } from '@sveltejs/kit';
import { delocalisePath } from './locale';

// Routes are written without the locale prefix: "/de/pdf/" routes as "/pdf/".
export const reroute: Reroute = ({ url }) => delocalisePath(url.pathname);
