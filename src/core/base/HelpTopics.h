/*
 * Names the numbers the program's help topics are opened with, as compile-time int constants, so
 * callers pass a name instead of a literal. They serve HelpViewer::showTopic and
 * Message::helpTopic, where 0 means no topic, so none of these is 0.
 */
#pragma once

/// Every topic of the program's help, by the number it is opened with. The
/// numbers are fixed: the help pages, the F1 tables and the messages all use
/// them.
namespace corvena::topic {

inline constexpr int Introduction = 5;
inline constexpr int QuickStart = 10;
inline constexpr int SelectingFiles = 20;
inline constexpr int Margins = 45;
inline constexpr int TabStops = 50;
inline constexpr int Printing = 55;
inline constexpr int Preferences = 70;
inline constexpr int PrinterSetup = 75;
inline constexpr int UserDefinedComments = 85;
inline constexpr int HeadersFooters = 95;
inline constexpr int UnknownLanguage = 105;
inline constexpr int CLanguage = 110;
inline constexpr int CppLanguage = 115;
inline constexpr int CHeaderLanguage = 120;
inline constexpr int BasicLanguage = 130;
inline constexpr int PovRayLanguage = 135;
inline constexpr int PascalLanguage = 140;
inline constexpr int Contents = 145;
inline constexpr int FileList = 150;
inline constexpr int CommandLine = 155;
// 157 breaks the step of five that its neighbours keep. A new topic needs only a number not
// already used here, and keeping the list in ascending order makes a duplicate easy to spot.
inline constexpr int PascalHeaderLanguage = 157;
inline constexpr int Clipboard = 160;
inline constexpr int FormatMenu = 165;
inline constexpr int Fonts = 170;
inline constexpr int FixedPitchFonts = 175;
inline constexpr int LineSpacing = 180;
inline constexpr int CharSpacing = 185;
inline constexpr int Units = 205;
inline constexpr int HelpMenu = 210;
inline constexpr int ClearingFiles = 215;
inline constexpr int About = 220;
inline constexpr int ClipperLanguage = 230;
inline constexpr int AssemblerLanguage = 235;
inline constexpr int CobolLanguage = 245;
inline constexpr int FortranLanguage = 250;
inline constexpr int LispLanguage = 255;
inline constexpr int FormFeeds = 270;
inline constexpr int Exit = 275;
inline constexpr int FontSystemProblem = 280;
inline constexpr int PrinterProblems = 285;
inline constexpr int FontNote = 295;
inline constexpr int PrintPreview = 300;
inline constexpr int LongLines = 340;
// This value lies far past the rest; nothing shown relies on the numbers being dense.
inline constexpr int BinaryContent = 505;

}  // namespace corvena::topic
