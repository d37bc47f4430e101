#pragma once
// demo-textmode: a page of text, special characters and colours in the
// 80x25 text mode, shown first in the standard character set and then in
// SYMBOL.FNT, after which the standard set is restored.

int RunDemoTextmode();
