import js from '@eslint/js';
import globals from 'globals';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import { layersPlugin } from './eslint.layers.js';

export default tseslint.config(
  { ignores: ['**/node_modules/**', '**/dist/**', 'build/**', 'e2e/output/**', 'ui/public/**'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
    rules: {
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
    },
  },
  {
    files: ['ui/src/**/*.{ts,tsx}'],
    plugins: { 'react-hooks': reactHooks },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'warn',
      'no-restricted-syntax': [
        'error',
        { selector: 'ExportDefaultDeclaration', message: 'Use named exports.' },
      ],
    },
  },
  {
    // Who may import whom inside the console (see eslint.layers.js).
    files: ['ui/src/**/*.{ts,tsx}'],
    plugins: { orvalis: layersPlugin },
    rules: { 'orvalis/layers': 'error' },
  },
  // The stand-in takes the console's records as types only, through the `@console/*` alias.
  {
    files: ['standin/src/**/*.ts'],
    rules: {
      '@typescript-eslint/no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              group: ['**/ui/src/**', '**/ui/src'],
              message: 'Take console types through the @console/* alias (standin/src/console.ts).',
            },
            {
              group: ['@console/*'],
              allowTypeImports: true,
              message: 'The stand-in imports only types from the console.',
            },
          ],
        },
      ],
    },
  },
);
