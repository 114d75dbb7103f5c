#pragma once

// Creates every window of the system once, in the order the system prescribes.
void CreateForms();
