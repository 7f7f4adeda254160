#pragma once

// Automation scripts for Microsoft Word and PowerPoint, run by powershell.exe with
// JX_IN (the input document) and JX_OUT (the PDF to write) in the environment.
namespace juxtra::convert {

inline constexpr const char* kWordScript = R"(
$ErrorActionPreference = 'Stop'
$app = New-Object -ComObject Word.Application
try {
  $app.Visible = $false
  $app.DisplayAlerts = 0
  $doc = $app.Documents.Open($env:JX_IN, $false, $true, $false, 'jx-blank-entry')
  try { $doc.ExportAsFixedFormat($env:JX_OUT, 17) } finally { $doc.Close(0) }
} finally {
  $app.Quit(0)
  [void][Runtime.InteropServices.Marshal]::ReleaseComObject($app)
}
)";

inline constexpr const char* kPowerPointScript = R"(
$ErrorActionPreference = 'Stop'
$app = New-Object -ComObject PowerPoint.Application
try {
  $app.DisplayAlerts = 1
  $deck = $app.Presentations.Open($env:JX_IN, -1, 0, 0)
  try { $deck.SaveAs($env:JX_OUT, 32) } finally { $deck.Close() }
} finally {
  $app.Quit()
  [void][Runtime.InteropServices.Marshal]::ReleaseComObject($app)
}
)";

}  // namespace juxtra::convert
