import { sveltekit } from '@sveltejs/kit/vite';
import { defineConfig } from 'vitest/config';
import { bootScriptPlugin } from './app/shell/build/boot-plugin.js';

export default defineConfig({
  plugins: [sveltekit(), bootScriptPlugin()],
  envPrefix: ['VITE_', 'PUBLIC_'],
  // Engine workers are module workers that import the generated single-file engines in app/wasm/.
  worker: { format: 'es' },
  build: { target: 'es2022', chunkSizeWarningLimit: 4096 },
  server: { fs: { allow: ['.'] } },
  test: {
    include: ['app/**/*.test.ts'],
    environment: 'node',
    testTimeout: 20000,
  },
});
