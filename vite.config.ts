import { sveltekit } from '@sveltejs/kit/vite';
import { defineConfig } from 'vitest/config';
import { bootScriptPlugin } from './app/shell/build/boot-plugin.js';
import { pdfjsAssets } from './app/document/pdf/assets-plugin.js';

export default defineConfig({
  plugins: [sveltekit(), bootScriptPlugin(), pdfjsAssets()],
  envPrefix: ['VITE_', 'PUBLIC_'],
  // Engine workers are module workers that import the generated single-file engines in app/wasm/.
  worker: { format: 'es' },
  build: { target: 'es2022', chunkSizeWarningLimit: 4096, minify: !process.env.JX_NO_MINIFY },
  server: { fs: { allow: ['.'] } },
  test: {
    testTimeout: 20000,
    projects: [
      {
        extends: true,
        test: {
          name: 'unit',
          include: ['app/**/*.test.ts'],
          exclude: ['app/**/*.component.test.ts', '**/node_modules/**'],
          environment: 'node',
        },
      },
      {
        // Svelte components mounted in a simulated DOM need Svelte's browser build.
        extends: true,
        resolve: { conditions: ['browser'] },
        test: {
          name: 'component',
          include: ['app/**/*.component.test.ts'],
          environment: 'happy-dom',
        },
      },
    ],
  },
});
