// Temporary files and the removal list emptied at exit.
#pragma once

void remove_files();
