/** Comparison options ("tuning") around the diff editor's line diff. */
export { defaultTuning, sameTuning, copyTuning, type TuningRecord } from './tuning';
export { installDiffTuning, tuneModels } from './install';
