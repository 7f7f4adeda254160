/** Props that a mounted component can bind to and a test can change, as a parent would. */
export function reactiveProps<T extends object>(initial: T): T {
  const props = $state(initial);
  return props;
}
