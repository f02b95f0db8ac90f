// What the steps that have landed call of steps that have not. Each is a
// placeholder (pending.cpp) until its module lands; none is left.
#pragma once
