/** What the account menu needs to know about the signed-in user. */
import { indexedDBName } from './store-names';
import { KEPT_ON_SIGN_OUT, KEY_USER } from '../settings/keys';
import { clearStoreExcept, perRunStore, persistentStore, readKey } from '../settings/storage';

export interface AccountInfo {
  signedIn: boolean;
  email?: string;
  picture?: string;
}

export function readAccount(raw: string | null = readKey(KEY_USER)): AccountInfo {
  if (!raw) return { signedIn: false };
  try {
    const user = JSON.parse(raw) as Record<string, unknown> | null;
    const inner = (user?.user ?? user) as Record<string, unknown> | null;
    const email = typeof inner?.email === 'string' ? inner.email : undefined;
    if (!email) return { signedIn: false };
    const picture = typeof inner?.picture === 'string' ? inner.picture : undefined;
    return { signedIn: true, email, picture };
  } catch {
    return { signedIn: false };
  }
}

/** Forgets everything but the colour settings, then loads the home page. */
export function signOut(home: string): void {
  clearStoreExcept(persistentStore(), KEPT_ON_SIGN_OUT);
  clearStoreExcept(perRunStore(), []);
  try {
    indexedDB.deleteDatabase(indexedDBName);
  } catch {
    // no local database in this context
  }
  location.assign(home);
}

/** What the account menu shows and the callbacks it offers; the bar passes it through. */
export interface AccountMenuProps {
  account: AccountInfo;
  locale: string;
  onAccount: () => void;
  onSignIn: () => void;
  onSignOut: () => void;
  onHelp: () => void;
  onLocale: (code: string) => void;
}
