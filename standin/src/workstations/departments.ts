// The fixed departments a machine belongs to and a grant may name.
export const DEPARTMENTS = [
  'Engineering',
  'Design',
  'QA',
  'Finance',
  'Operations',
  'Marketing',
  'HR',
  'Sales',
  'Legal',
  'IT',
] as const;
