// The kit's numbers: event kinds, standard commands, view states and options,
// help contexts and button, window and message-box flags.
#pragma once
#include "tv/objects.h"

namespace tv {

// Event kinds (TEvent::what).
constexpr ushort evNothing = 0x0000;
constexpr ushort evMouseDown = 0x0001;
constexpr ushort evMouseUp = 0x0002;
constexpr ushort evMouseMove = 0x0004;
constexpr ushort evMouseAuto = 0x0008;
constexpr ushort evKeyDown = 0x0010;
constexpr ushort evCommand = 0x0100;
constexpr ushort evBroadcast = 0x0200;
constexpr ushort evMouse = 0x000F;
constexpr ushort evKeyboard = 0x0010;
constexpr ushort evMessage = 0xFF00;
// Events that go to the view under the mouse / through the focus chain.
constexpr ushort positionalEvents = evMouse;
constexpr ushort focusedEvents = evKeyboard | evCommand;

// Mouse buttons and event flags.
constexpr uchar mbLeftButton = 0x01;
constexpr uchar mbRightButton = 0x02;
constexpr uchar meMouseMoved = 0x01;
constexpr uchar meDoubleClick = 0x02;

// Standard commands. Commands 0 to 255 can be disabled; higher ones cannot.
constexpr ushort cmValid = 0;
constexpr ushort cmQuit = 1;
constexpr ushort cmError = 2;
constexpr ushort cmMenu = 3;
constexpr ushort cmClose = 4;
constexpr ushort cmZoom = 5;
constexpr ushort cmResize = 6;
constexpr ushort cmNext = 7;
constexpr ushort cmPrev = 8;
constexpr ushort cmHelp = 9;
constexpr ushort cmOK = 10;
constexpr ushort cmCancel = 11;
constexpr ushort cmYes = 12;
constexpr ushort cmNo = 13;
constexpr ushort cmDefault = 14;
// Broadcasts.
constexpr ushort cmReceivedFocus = 50;
constexpr ushort cmReleasedFocus = 51;
constexpr ushort cmCommandSetChanged = 52;
constexpr ushort cmScrollBarChanged = 53;
constexpr ushort cmScrollBarClicked = 54;
constexpr ushort cmSelectWindowNum = 55;
constexpr ushort cmListItemSelected = 56;
constexpr ushort cmScreenChanged = 57;
constexpr ushort cmGrabDefault = 61;
constexpr ushort cmReleaseDefault = 62;

// View state flags (TView::state).
constexpr ushort sfVisible = 0x0001;
constexpr ushort sfCursorVis = 0x0002;
constexpr ushort sfCursorIns = 0x0004;
constexpr ushort sfShadow = 0x0008;
constexpr ushort sfActive = 0x0010;
constexpr ushort sfSelected = 0x0020;
constexpr ushort sfFocused = 0x0040;
constexpr ushort sfDragging = 0x0080;
constexpr ushort sfDisabled = 0x0100;
constexpr ushort sfModal = 0x0200;
constexpr ushort sfDefault = 0x0400;
constexpr ushort sfExposed = 0x0800;

// View options (TView::options).
constexpr ushort ofSelectable = 0x0001;
constexpr ushort ofTopSelect = 0x0002;
constexpr ushort ofFirstClick = 0x0004;
constexpr ushort ofFramed = 0x0008;
constexpr ushort ofPreProcess = 0x0010;
constexpr ushort ofPostProcess = 0x0020;
constexpr ushort ofBuffered = 0x0040;
constexpr ushort ofTileable = 0x0080;
constexpr ushort ofCenterX = 0x0100;
constexpr ushort ofCenterY = 0x0200;
constexpr ushort ofCentered = 0x0300;
constexpr ushort ofValidate = 0x0400;

// How a view follows a change of its owner's size (TView::growMode).
constexpr uchar gfGrowLoX = 0x01;
constexpr uchar gfGrowLoY = 0x02;
constexpr uchar gfGrowHiX = 0x04;
constexpr uchar gfGrowHiY = 0x08;
constexpr uchar gfGrowAll = 0x0F;
constexpr uchar gfGrowRel = 0x10;

// Help contexts.
constexpr ushort hcNoContext = 0;
constexpr ushort hcDragging = 1;

// Button flags.
constexpr ushort bfNormal = 0x00;
constexpr ushort bfDefault = 0x01;
constexpr ushort bfLeftJust = 0x02;
constexpr ushort bfBroadcast = 0x04;
constexpr ushort bfGrabFocus = 0x08;

// Window flags, numbers and palettes.
constexpr uchar wfMove = 0x01;
constexpr uchar wfGrow = 0x02;
constexpr uchar wfClose = 0x04;
constexpr uchar wfZoom = 0x08;
constexpr short wnNoNumber = 0;
constexpr int wpBlueWindow = 0;
constexpr int wpCyanWindow = 1;
constexpr int wpGrayWindow = 2;

// Message box kinds (low two bits) and buttons.
constexpr ushort mfWarning = 0x0000;
constexpr ushort mfError = 0x0001;
constexpr ushort mfInformation = 0x0002;
constexpr ushort mfConfirmation = 0x0003;
constexpr ushort mfInsertInApp = 0x0080;
constexpr ushort mfYesButton = 0x0100;
constexpr ushort mfNoButton = 0x0200;
constexpr ushort mfOKButton = 0x0400;
constexpr ushort mfCancelButton = 0x0800;
constexpr ushort mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
constexpr ushort mfOKCancel = mfOKButton | mfCancelButton;

// Scroll bar parts and standard scroll bar options.
constexpr int sbLeftArrow = 0;
constexpr int sbRightArrow = 1;
constexpr int sbPageLeft = 2;
constexpr int sbPageRight = 3;
constexpr int sbUpArrow = 4;
constexpr int sbDownArrow = 5;
constexpr int sbPageUp = 6;
constexpr int sbPageDown = 7;
constexpr int sbIndicator = 8;
constexpr ushort sbHorizontal = 0x0000;
constexpr ushort sbVertical = 0x0001;
constexpr ushort sbHandleKeyboard = 0x0002;

// Application palettes.
constexpr int apColor = 0;
constexpr int apBlackWhite = 1;
constexpr int apMonochrome = 2;

}  // namespace tv
