#pragma once

class TF_Main;

// Connects the lottery selection, the draw management, the draw entry of
// the main window and the background refresh to the main window's tool
// bar and start. The windows are made on first use and kept.
void installLotteryWindows(TF_Main &main);
