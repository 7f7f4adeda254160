/** How long a shared link lives. */

export type ExpiryCode = 'h' | 'd' | 'w' | 'm' | 'y' | 'n';

export const EXPIRY_CHOICES: readonly { code: ExpiryCode; label: string }[] = [
  { code: 'h', label: 'An hour' },
  { code: 'd', label: 'A day' },
  { code: 'w', label: 'A week' },
  { code: 'm', label: 'A month' },
  { code: 'y', label: 'A year' },
  { code: 'n', label: 'Never' },
];

export const DEFAULT_EXPIRY: ExpiryCode = 'w';
