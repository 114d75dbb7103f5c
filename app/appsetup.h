#pragma once

// The application's name, look and manner, before any window exists.
void SetUpApplication();
