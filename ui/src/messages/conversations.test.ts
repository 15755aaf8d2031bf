import { describe, expect, it } from 'vitest';
import type { ConversationEntry } from '../support/types';
import { conversationDeletedNotice, lastLine, matchingConversations, threadCounts } from './conversations';

const entry = (over: Partial<ConversationEntry>): ConversationEntry => ({
  employeeId: 'e',
  employeeName: 'Jane Doe',
  employeeEmail: 'jane@orvalis.test',
  unreadForAdmin: 0,
  lastBody: '',
  lastSender: 'Employee',
  ...over,
});

describe('conversation list', () => {
  it.each([
    ['no hasMessages and an empty body', entry({}), null],
    ['hasMessages false despite a body', entry({ hasMessages: false, lastBody: 'x' }), null],
    ['the employee wrote last', entry({ lastBody: 'Hello' }), 'Hello'],
    [
      'an administrator wrote last',
      entry({ hasMessages: true, lastBody: 'Hi', lastSender: 'Administrator' }),
      'You: Hi',
    ],
  ])('last line with %s', (_name, e, expected) => {
    expect(lastLine(e)).toBe(expected);
  });

  it('searches names and addresses, trimmed and in lower case', () => {
    const list = [
      entry({ employeeId: 'a' }),
      entry({ employeeId: 'b', employeeName: 'Omar', employeeEmail: 'o@x.test' }),
    ];
    expect(matchingConversations(list, '  JANE ').map((c) => c.employeeId)).toEqual(['a']);
    expect(matchingConversations(list, 'o@x').map((c) => c.employeeId)).toEqual(['b']);
  });

  it('counts messages and files apart from conversation markers', () => {
    const m = (deleted: null | 'Message' | 'Conversation', hasAttachment = false) =>
      ({ id: String(Math.random()), deleted, hasAttachment }) as never;
    expect(threadCounts([m('Conversation')])).toEqual({ messages: 0, attachments: 0 });
    expect(threadCounts([m('Conversation'), m(null, true), m('Message'), m(null)])).toEqual({
      messages: 3,
      attachments: 1,
    });
  });

  it('words the outcome of a conversation deletion', () => {
    expect(conversationDeletedNotice({ outcome: 'Deleted', messagesRemoved: 3, attachmentsRemoved: 1 })).toBe(
      'Conversation deleted: 3 message(s) and 1 attachment(s) removed.',
    );
    expect(
      conversationDeletedNotice({ outcome: 'NothingToDelete', messagesRemoved: 0, attachmentsRemoved: 0 }),
    ).toBe('There was nothing to delete.');
  });
});
