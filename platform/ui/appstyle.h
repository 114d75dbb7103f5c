#pragma once

// The program-wide look: password boxes mask with "*", as the staff know it.
void InstallAppStyle();
