// The target steps that have not landed yet, declared for the code that
// calls them. Each is a placeholder (pending.cpp) until its module lands.
#pragma once
