/** Data each tool page hands the frame. The frame shows none of it; the title rule decides. */
export interface PageMeta {
  headTitle: string;
  headDescription: string;
  title: string;
  subtitle: string;
}
