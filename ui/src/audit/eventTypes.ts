// Audit event types in the order of the type filter, and the label each one shows.

export const AUDIT_EVENT_TYPES: readonly string[] = [
  'AdminLoginSucceeded',
  'AdminLoginFailed',
  'AdminLogout',
  'SessionExpiredInactivity',
  'AdministratorCreated',
  'AdministratorDisabled',
  'AdministratorEnabled',
  'AdministratorPasswordReset',
  'PasswordChanged',
  'StreamRequested',
  'StreamAuthorized',
  'StreamDenied',
  'StreamStarted',
  'StreamStopped',
  'FullScreenEntered',
  'FullScreenExited',
  'DisplayChanged',
  'QualityChanged',
  'ConnectionLost',
  'ConnectionRestored',
  'AgentStarted',
  'AgentStopped',
  'AgentUpdated',
  'ConfigurationChanged',
  'ExportAction',
  'RecordingDeleted',
  'RecordingsBulkDeleted',
  'RecordingRetentionSwept',
  'ScreenshotDeleted',
  'ScreenshotsBulkDeleted',
  'ScreenshotRetentionSwept',
  'SupportMessageDeleted',
  'SupportConversationDeleted',
  'DataRetentionPolicyChanged',
  'DataDeletionJobQueued',
  'DataDeletionJobCompleted',
  'DataDeletionJobFailed',
  'StorageDeletionRetriesExhausted',
  'StorageOrphansReconciled',
  'AdministratorCapabilitiesChanged',
  'TolvaneGitHubResourceAdded',
  'TolvaneGitHubResourceUpdated',
  'TolvaneGitHubResourceRemoved',
  'TolvaneGitHubSettingsUpdated',
  'TolvaneListEntryAdded',
  'TolvaneListEntryUpdated',
  'TolvaneListEntryRemoved',
  'TolvaneListImported',
  'TolvaneListSeeded',
  'TolvaneServiceRuleSet',
  'TolvaneServiceRuleUpdated',
  'TolvaneServiceRuleRemoved',
  'TolvaneCatalogSeeded',
  'TolvaneServiceAdded',
  'TolvaneServiceUpdated',
  'TolvaneServiceRemoved',
  'TolvaneCategoryAdded',
  'TolvaneSettingsChanged',
  'TolvanePolicyCreated',
  'TolvanePolicyVersioned',
  'TolvanePolicyRenamed',
  'TolvanePolicyRemoved',
  'TolvanePolicyAssigned',
  'TolvanePolicyUnassigned',
  'SecurityViolationReported',
  'SecurityViolationCleared',
];

// Where the word rule reads badly, the label is written out.
const SPECIAL_LABELS: Readonly<Record<string, string>> = {
  SessionExpiredInactivity: 'Session Expired (Inactivity)',
  FullScreenEntered: 'Full-Screen Entered',
  FullScreenExited: 'Full-Screen Exited',
  RecordingRetentionSwept: 'Recordings Auto-Deleted (Retention)',
  ScreenshotRetentionSwept: 'Screenshots Auto-Deleted (Retention)',
  SupportMessageDeleted: 'Message Deleted',
  SupportConversationDeleted: 'Conversation Deleted',
  DataRetentionPolicyChanged: 'Retention Policy Changed',
  DataDeletionJobQueued: 'Deletion Job Queued',
  DataDeletionJobCompleted: 'Deletion Job Completed',
  DataDeletionJobFailed: 'Deletion Job Failed',
  StorageDeletionRetriesExhausted: 'Storage Deletion Retrying',
  StorageOrphansReconciled: 'Orphaned Files Cleaned Up',
  AdministratorCapabilitiesChanged: 'Data Permissions Changed',
  TolvaneGitHubResourceAdded: 'Tolvane: GitHub Resource Approved',
  TolvaneGitHubResourceUpdated: 'Tolvane: GitHub Resource Changed',
  TolvaneGitHubResourceRemoved: 'Tolvane: GitHub Resource Removed',
  TolvaneGitHubSettingsUpdated: 'Tolvane: GitHub Access Mode Changed',
  TolvaneListEntryAdded: 'Tolvane: List Rule Added',
  TolvaneListEntryUpdated: 'Tolvane: List Rule Changed',
  TolvaneListEntryRemoved: 'Tolvane: List Rule Removed',
  TolvaneListSeeded: 'Tolvane: Default Denylist Loaded',
  TolvaneServiceRuleSet: 'Tolvane: Service/Category Blocked or Allowed',
  TolvaneServiceRuleUpdated: 'Tolvane: Service/Category Rule Changed',
  TolvaneServiceRuleRemoved: 'Tolvane: Service/Category Rule Cleared',
  TolvaneCatalogSeeded: 'Tolvane: Default Catalog Loaded',
  TolvanePolicyVersioned: 'Tolvane: Policy Version Published',
  SecurityViolationReported: 'Security Incident Reported',
  SecurityViolationCleared: 'Security Incident Cleared',
};

const KNOWN = new Set(AUDIT_EVENT_TYPES);

/** Words of an upper-camel-case name: a new word starts at a capital that follows a small letter. */
function words(name: string): string {
  return name.replace(/([a-z])([A-Z])/g, '$1 $2');
}

/** The display label of an audit event type; a type outside the list shows unchanged. */
export function eventTypeLabel(type: string): string {
  if (!KNOWN.has(type)) return type;
  const special = SPECIAL_LABELS[type];
  if (special) return special;
  if (type.startsWith('Tolvane')) return `Tolvane: ${words(type.slice('Tolvane'.length))}`;
  return words(type);
}
