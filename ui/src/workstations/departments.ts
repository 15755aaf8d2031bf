// The department list: registration choices and the department choices of administrator access, in order.
export const DEPARTMENTS: readonly string[] = [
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
];
