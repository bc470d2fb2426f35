#pragma once
// The program asks for the data folder in the administration's folder
// window (mode "DB"), which takes the chosen folder itself.

// Installs the question for the whole run (after the rooms are installed).
void InstallFolderWindowQuestion();
