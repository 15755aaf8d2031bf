import js from '@eslint/js';
import globals from 'globals';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';

// Page folders of the console: a page never reaches into another page's internals.
const PAGE_FOLDERS = ['live', 'media', 'security', 'policies', 'admin', 'employees', 'settings'];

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
  ...PAGE_FOLDERS.map((folder) => ({
    files: [`ui/src/${folder}/**/*.{ts,tsx}`],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: PAGE_FOLDERS.filter((f) => f !== folder).map((other) => ({
            group: [`../${other}/*`, `../../${other}/*`, `**/src/${other}/*`],
            message: `A page does not import another page's internals; move what both need to kit/ or the owning subsystem.`,
          })),
        },
      ],
    },
  })),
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
