import { describe, expect, it } from 'vitest';
import { ApiError, createApiClient, UNREACHABLE_TEXT } from './api-client';
import { fakeFetch } from './test-fakes';

const client = (reply: Parameters<typeof fakeFetch>[0], token?: string) => {
  const fake = fakeFetch(reply);
  return {
    ...fake,
    request: createApiClient({
      baseUrl: () => 'http://api.test/v1',
      fetch: fake.fetch,
      token: () => token,
    }),
  };
};

describe('API client', () => {
  it.each([
    ['unreachable', new TypeError('Failed to fetch'), UNREACHABLE_TEXT, 0],
    [
      'a refusal with a message',
      { status: 403, body: { success: false, message: 'Wrong write token.' } },
      'Wrong write token.',
      403,
    ],
    [
      'a refusal without a message',
      { status: 500, body: { success: false } },
      'Request to /files/x/ failed',
      500,
    ],
    [
      'a refusal whose body is not JSON',
      { status: 502, body: undefined },
      'Request to /files/x/ failed',
      502,
    ],
    [
      'success false with status 200',
      { status: 200, body: { success: false, message: 'Nope.' } },
      'Nope.',
      200,
    ],
    ['success missing', { status: 200, body: { slug: 'a' } }, 'Request to /files/x/ failed', 200],
  ] as const)('fails on %s', async (_, reply, message, status) => {
    const { request } = client(() => reply as never);
    const error = await request('/files/x/').catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ message, status });
  });

  it('sends JSON to the base address, with the bearer token only when signed in', async () => {
    const signedIn = client(() => ({ status: 201, body: { success: true, slug: 's' } }), 'T');
    await expect(
      signedIn.request('/files/', { method: 'POST', body: { a: 1 }, headers: { 'X-Extra': '1' } }),
    ).resolves.toMatchObject({ slug: 's' });
    expect(signedIn.calls[0]).toMatchObject({
      url: 'http://api.test/v1/files/',
      method: 'POST',
      body: { a: 1 },
      headers: { 'Content-Type': 'application/json', Authorization: 'Bearer T', 'X-Extra': '1' },
    });
    const guest = client(() => ({ status: 200, body: { success: true } }));
    await guest.request('/files/a/');
    expect(guest.calls[0].headers.Authorization).toBeUndefined();
  });
});
