// Records of the Analytics page's calls, with the service's field names.

export type RuleField = 'Application' | 'WindowTitle' | 'Url';
export type RuleCategory = 'Productive' | 'Neutral' | 'Unproductive';

/** Decides which activity counts as productive, neutral or unproductive; the lowest priority wins. */
export interface CategoryRule {
  id: string;
  field: string;
  pattern: string;
  /** One of the three categories; anything else is shown in grey. */
  category: string;
  priority: number;
}

export interface NewCategoryRule {
  field: RuleField;
  pattern: string;
  category: RuleCategory;
  priority: number;
}
