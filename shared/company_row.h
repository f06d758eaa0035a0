#pragma once
// The one company row (the data module's Table12) that several windows edit in place.

// Posts the company row (starting it when the table has none) and leaves it in edit with the controls' values,
// as every window that edits it does. When the archive refuses it the user is told why, the row stays pending
// with what was typed, and the result is false.
bool SalvaRigaDitta();

