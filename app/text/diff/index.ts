/** Comparison options ("tuning") around the diff editor's line diff. */
export { defaultTuning, sameTuning, copyTuning, type TuningRecord } from './tuning';
export { installDiffTuning } from './install';
export { tuneModels, type TuningHandle } from './tuning-registry';
export {
  normalise,
  patternKey,
  linesEqualUnderPattern,
  needsNormalisation,
  MASK_CHAR,
} from './normalise';
export { compilePattern, patternValid } from './pattern-cache';
