// Support conversation records, with the service's field names.

export type MessageSender = 'Administrator' | 'Employee';

export interface SupportMessage {
  id: string;
  sender: MessageSender | string;
  body: string;
  createdUtc: string;
  read: boolean;
  hasAttachment: boolean;
  attachmentFileName: string | null;
  attachmentContentType: string | null;
  attachmentSizeBytes: number | null;
  /** "Message": only its marker remains; "Conversation": the marker of a deleted conversation. */
  deleted: null | 'Message' | 'Conversation';
}

/** One employee account's conversation, as the administrator's list shows it. */
export interface ConversationEntry {
  employeeId: string;
  employeeName: string;
  employeeEmail: string;
  unreadForAdmin: number;
  hasMessages?: boolean;
  lastBody: string;
  lastSender: MessageSender | string;
}

export interface ConversationDeletion {
  outcome: 'Deleted' | string;
  messagesRemoved: number;
  attachmentsRemoved: number;
}
