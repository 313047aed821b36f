// Every asset file name the game loads, shared by the game code, the asset generator and its tests.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace cakeline::assets {

// Buttons are loaded by prefix: the released picture is prefix + "1.png", the pressed one
// prefix + "2.png".
inline constexpr const char* kReleasedSuffix = "1.png";
// Both suffixes are glued straight onto the prefix with no separator, so a prefix must hold
// everything before the final digit, an underscore included: "Images/Buttons/Game/b11_" gives
// b11_1.png and b11_2.png.
inline constexpr const char* kPressedSuffix = "2.png";

// ---- Default data file copied to Documents/ on the first run.
inline constexpr const char* kDefaultScores = "Scores.dat";

// ---- Backgrounds, menu backdrop and full-screen panels.
inline constexpr const char* kMenuImage = "Images/Menu.png";
// Nothing gathers these constants by itself. A new picture also has to be entered in
// AllPictureNames below; if it is left out, the code still compiles and the name is merely absent
// from the lists that AllPictureNames and AllAssetNames return.
inline constexpr const char* kGameImage = "Images/Game.png";
inline constexpr const char* kCountImage = "Images/Count.png";
inline constexpr const char* kCloudsA = "Images/Menu2_1.png";
inline constexpr const char* kCloudsB = "Images/Menu2_2.png";
// Menu1.png is the title, while the two cloud pictures are Menu2_1.png and Menu2_2.png, so the
// file numbers do not follow the order of the constants.
inline constexpr const char* kTitle = "Images/Menu1.png";
inline constexpr const char* kTimeOver = "Images/Time_Over.png";
inline constexpr const char* kWellDone = "Images/Welldone.png";
inline constexpr const char* kPause = "Images/Pause.png";
inline constexpr const char* kLevelResult = "Images/LevelRes.png";
inline constexpr const char* kRoundMenu = "Images/MenuGame.png";
inline constexpr const char* kGameOver = "Images/Game_Over.png";
inline constexpr const char* kInputHigh = "Images/InputHigh.png";
inline constexpr const char* kReady = "Images/Ready.png";
inline constexpr const char* kWarning = "Images/Warning.png";
inline constexpr const char* kAbout = "Images/About.png";
inline constexpr const char* kOptions = "Images/Options.png";
inline constexpr const char* kHighScores = "Images/HighScores.png";
inline constexpr const char* kBlank = "Images/Blank.png";
// The index is the file number minus one: kHelpPages[0] is Help1.png. The help button's pictures
// have the same base names, Help1.png and Help2.png, and only the Buttons folder in their path
// keeps the two sets apart.
inline constexpr std::array<const char*, 3> kHelpPages = {"Images/Help1.png", "Images/Help2.png",
                                                          "Images/Help3.png"};

// ---- Play field pictures ("Images/Graphs/").
inline constexpr const char* kDispenserBase = "Images/Graphs/Dispenser1.png";
inline constexpr const char* kDispenserTop = "Images/Graphs/Dispenser2.png";
inline constexpr const char* kExplosion = "Images/Graphs/Explo.png";
inline constexpr const char* kCoin = "Images/Graphs/CakeCoins.png";
inline constexpr const char* kLifeLoss = "Images/Graphs/Nlifes.png";
inline constexpr const char* kLife = "Images/Graphs/Lifes.png";
inline constexpr const char* kLifeLost = "Images/Graphs/Lifes2.png";
inline constexpr const char* kBadOne = "Images/Graphs/BadOne.png";
inline constexpr const char* kPlug = "Images/Graphs/Plug.png";
inline constexpr const char* kPlugWide = "Images/Graphs/Plug2.png";
inline constexpr const char* kBanana = "Images/Graphs/Banana.png";
inline constexpr const char* kBomb = "Images/Graphs/Bomb.png";
inline constexpr const char* kPadlock = "Images/Graphs/Padlock.png";
inline constexpr const char* kNotAvailable = "Images/Graphs/not.png";
inline constexpr const char* kVerdictOk = "Images/Graphs/Ok.png";
inline constexpr const char* kVerdictFail = "Images/Graphs/Fail.png";
// The number 41 looks like the start of a fourth ingredient row, but the picture stands alone. It
// belongs to none of the three arrays that follow, so AllPictureNames has to list it by name.
inline constexpr const char* kSquashedBase = "Images/Graphs/41.png";
// Indexed by ingredient kind - 1.
inline constexpr std::array<const char*, 4> kBaseImages = {
    "Images/Graphs/11.png", "Images/Graphs/12.png", "Images/Graphs/13.png", "Images/Graphs/14.png"};
// The first digit is the dispenser and the second the kind, so cream kind 3 is kCreamImages[2],
// 23.png. The dispenser buttons further down put the digits the other way round: the button for
// that same cream is b32_.
inline constexpr std::array<const char*, 4> kCreamImages = {
    "Images/Graphs/21.png", "Images/Graphs/22.png", "Images/Graphs/23.png", "Images/Graphs/24.png"};
// As with bases and creams, the kind starts at 1 and the index at 0, so topping kind 4 is
// kToppingImages[3], 34.png. Indexing with the kind itself would pick the next kind's picture, and
// kind 4 would run past the end.
inline constexpr std::array<const char*, 4> kToppingImages = {
    "Images/Graphs/31.png", "Images/Graphs/32.png", "Images/Graphs/33.png", "Images/Graphs/34.png"};
// Belt frames; the game cycles through the first nine.
inline constexpr std::array<const char*, 10> kBeltFrames = {
    "Images/Graphs/cinta1.png", "Images/Graphs/cinta2.png", "Images/Graphs/cinta3.png",
    "Images/Graphs/cinta4.png", "Images/Graphs/cinta5.png", "Images/Graphs/cinta6.png",
    "Images/Graphs/cinta7.png", "Images/Graphs/cinta8.png", "Images/Graphs/cinta9.png",
    "Images/Graphs/cinta10.png"};
// Speed lever positions 0, 1, 2.
inline constexpr std::array<const char*, 3> kLeverFrames = {
    "Images/Graphs/v1.png", "Images/Graphs/v2.png", "Images/Graphs/v3.png"};

// ---- Plain pictures kept in the buttons folder (not loaded through a button).
inline constexpr const char* kLessReleased = "Images/Buttons/Less1.png";
inline constexpr const char* kLessPressed = "Images/Buttons/Less2.png";
inline constexpr const char* kMoreReleased = "Images/Buttons/More1.png";
inline constexpr const char* kMorePressed = "Images/Buttons/More2.png";
inline constexpr const char* kVolumeKnob = "Images/Buttons/Pick.png";
// The name ends in 1.png as a released button picture would, but it is a whole file name. It must
// not go through the prefix lists, which would append a second suffix.
inline constexpr const char* kSoundOnIcon = "Images/Buttons/SoundOn_11.png";
inline constexpr const char* kSoundOffIcon = "Images/Buttons/SoundOff_11.png";

// ---- Button prefixes.
inline constexpr const char* kButtonHelp = "Images/Buttons/Help";
inline constexpr const char* kButtonNew = "Images/Buttons/New";
inline constexpr const char* kButtonHighs = "Images/Buttons/Highs";
inline constexpr const char* kButtonOptions = "Images/Buttons/Options";
inline constexpr const char* kButtonAbout = "Images/Buttons/About";
// The trailing digit belongs to the prefix and tells the two buttons apart; the suffix adds
// another. Fewer lives therefore uses BLifes_11.png and BLifes_12.png, and more lives uses
// BLifes_21.png and BLifes_22.png.
inline constexpr const char* kButtonLivesDown = "Images/Buttons/BLifes_1";
inline constexpr const char* kButtonLivesUp = "Images/Buttons/BLifes_2";
inline constexpr const char* kButtonPause = "Images/Buttons/BPausa";
inline constexpr const char* kButtonRoundMenu = "Images/Buttons/BMenu";
inline constexpr const char* kButtonSound = "Images/Buttons/Sonoff";
inline constexpr const char* kButtonResume = "Images/Buttons/BResume";
inline constexpr const char* kButtonBack = "Images/Buttons/BackMenu";
inline constexpr const char* kButtonContinue = "Images/Buttons/Continuar";
inline constexpr const char* kButtonResult = "Images/Buttons/bResult";
inline constexpr const char* kButtonStart = "Images/Buttons/Start";
// The prefix is the single letter b, which makes the files b1.png and b2.png. The dispenser
// buttons also start with b but sit in the Game subfolder, so the names do not collide.
inline constexpr const char* kButtonWarningOk = "Images/Buttons/b";
inline constexpr const char* kButtonGlobal = "Images/Buttons/Global";
inline constexpr const char* kButtonLocal = "Images/Buttons/Local";
inline constexpr const char* kButtonHelpNext = "Images/Buttons/Adelante";
inline constexpr const char* kButtonHelpPrevious = "Images/Buttons/Atras";
inline constexpr const char* kButtonHelpQuit = "Images/Buttons/Quit_help";
// The twelve dispenser buttons in the order of their values 10..21: the first digit of the
// name is the ingredient kind, the second the dispenser (1 base, 2 cream, 3 topping).
inline constexpr std::array<const char*, 12> kGridButtons = {
    "Images/Buttons/Game/b11_", "Images/Buttons/Game/b21_", "Images/Buttons/Game/b31_",
    "Images/Buttons/Game/b41_", "Images/Buttons/Game/b12_", "Images/Buttons/Game/b22_",
    "Images/Buttons/Game/b32_", "Images/Buttons/Game/b42_", "Images/Buttons/Game/b13_",
    "Images/Buttons/Game/b23_", "Images/Buttons/Game/b33_", "Images/Buttons/Game/b43_"};
// Holds the 21 prefixes named above; the dispenser buttons stay in kGridButtons. The size is
// written out, so it has to grow with the list: too many entries fail to compile, but a size
// larger than the list leaves null pointers at the end, from which AllButtonPictureNames would try
// to build a std::string.
inline constexpr std::array<const char*, 21> kButtonPrefixes = {
    kButtonHelp,      kButtonNew,     kButtonHighs,    kButtonOptions,   kButtonAbout,
    kButtonLivesDown, kButtonLivesUp, kButtonPause,    kButtonRoundMenu, kButtonSound,
    kButtonResume,    kButtonBack,    kButtonContinue, kButtonResult,    kButtonStart,
    kButtonWarningOk, kButtonGlobal,  kButtonLocal,    kButtonHelpNext,  kButtonHelpPrevious,
    kButtonHelpQuit};

// ---- Animations.
inline constexpr int kCreamSplatFrames = 12;
// Splat frame prefixes indexed by cream kind - 1; a frame's name is prefix + n + ".png",
// n = 1..12. Kinds 2 and 3 live in folders 3 and 2.
inline constexpr std::array<const char*, 4> kCreamSplatPrefixes = {
    "Images/Animations/1/p1.", "Images/Animations/3/p3.", "Images/Animations/2/p2.",
    "Images/Animations/4/p4."};
// Frame i of the array is file f(i + 1).png, so the last index, 9, is f10.png. The order of the
// entries is the order of the file numbers.
inline constexpr std::array<const char*, 10> kArrowFrames = {
    "Images/Animations/Arrow/f1.png", "Images/Animations/Arrow/f2.png",
    "Images/Animations/Arrow/f3.png", "Images/Animations/Arrow/f4.png",
    "Images/Animations/Arrow/f5.png", "Images/Animations/Arrow/f6.png",
    "Images/Animations/Arrow/f7.png", "Images/Animations/Arrow/f8.png",
    "Images/Animations/Arrow/f9.png", "Images/Animations/Arrow/f10.png"};
// The index runs 0..5 for files 1..6, so code that steps through the frames must stop at index 5,
// not at the 6 in the last file name.
inline constexpr std::array<const char*, 6> kCountdownFrames = {
    "Images/Animations/Init/cuentatras1.png", "Images/Animations/Init/cuentatras2.png",
    "Images/Animations/Init/cuentatras3.png", "Images/Animations/Init/cuentatras4.png",
    "Images/Animations/Init/cuentatras5.png", "Images/Animations/Init/cuentatras6.png"};
// The numbering starts at sp2, so the index is the file number minus two: kSplashFrames[0] is
// sp2.png and kSplashFrames[4] is sp6.png. Building a name from the index plus one, which fits the
// arrow and countdown frames, would be off by one here.
inline constexpr std::array<const char*, 5> kSplashFrames = {
    "Images/Animations/Splash/sp2.png", "Images/Animations/Splash/sp3.png",
    "Images/Animations/Splash/sp4.png", "Images/Animations/Splash/sp5.png",
    "Images/Animations/Splash/sp6.png"};

// ---- Sound effects, in the order the game loads them.
inline constexpr const char* kSoundClock = "Sounds/TimeOverClock.snd";
inline constexpr const char* kSoundPadlock = "Sounds/Padlock.snd";
inline constexpr const char* kSoundCork = "Sounds/Cork.snd";
inline constexpr const char* kSoundLevelUp = "Sounds/Level_Up.snd";
inline constexpr const char* kSoundBananaPang = "Sounds/Banana_Pang.snd";
inline constexpr const char* kSoundBananaHits = "Sounds/Banana_Hits.snd";
inline constexpr const char* kSoundBite = "Sounds/Bite.snd";
inline constexpr const char* kSoundSlideBack = "Sounds/SlideBack.snd";
inline constexpr const char* kSoundSlideGo = "Sounds/SlideGo.snd";
inline constexpr const char* kSoundPause = "Sounds/Pause.snd";
inline constexpr const char* kSoundClick = "Sounds/Click.snd";
inline constexpr const char* kSoundCakeSplash = "Sounds/Cake_Splash.snd";
inline constexpr const char* kSoundCreamDispenser = "Sounds/Cream_Dispenser.snd";
inline constexpr const char* kSoundLever = "Sounds/Lever.snd";
inline constexpr const char* kSoundCakeDispenser = "Sounds/Cake_Dispenser.snd";
inline constexpr const char* kSoundStart = "Sounds/Start.snd";
inline constexpr const char* kSoundGameOver = "Sounds/GameOver.snd";
inline constexpr const char* kSoundFail = "Sounds/Fail.snd";
inline constexpr const char* kSoundOk = "Sounds/Ok.snd";
inline constexpr const char* kSoundToppingDispenser = "Sounds/Top_Dispenser.snd";
// Repeats the constants above in the order they are declared. A new effect needs its constant, an
// entry here and a larger size; without the entry AllAssetNames does not report the file. Since
// the order is also the load order, inserting in the middle shifts the position of every effect
// after it.
inline constexpr std::array<const char*, 20> kSoundEffects = {kSoundClock,
                                                              kSoundPadlock,
                                                              kSoundCork,
                                                              kSoundLevelUp,
                                                              kSoundBananaPang,
                                                              kSoundBananaHits,
                                                              kSoundBite,
                                                              kSoundSlideBack,
                                                              kSoundSlideGo,
                                                              kSoundPause,
                                                              kSoundClick,
                                                              kSoundCakeSplash,
                                                              kSoundCreamDispenser,
                                                              kSoundLever,
                                                              kSoundCakeDispenser,
                                                              kSoundStart,
                                                              kSoundGameOver,
                                                              kSoundFail,
                                                              kSoundOk,
                                                              kSoundToppingDispenser};

// ---- Music.
inline constexpr const char* kMenuMusic = "Sounds/Menu.mp3";
// The two music tracks are mp3 files and are kept out of kSoundEffects, so AllAssetNames adds each
// of them separately.
inline constexpr const char* kPlayMusic = "Sounds/Play.mp3";

// The name of splat frame n (1..12) of cream kind 1..4.
inline std::string CreamSplatFrame(int kind, int n) {
  // The kind picks the prefix and n is appended without zero padding: kind 2, n 5 takes index 1
  // and gives "Images/Animations/3/p3.5.png". Neither argument is checked. Kind 0 would wrap to a
  // huge index in the cast and read outside the array, and an n outside 1..12 gives a name that is
  // not among the splat frames.
  return std::string(kCreamSplatPrefixes[static_cast<std::size_t>(kind - 1)]) + std::to_string(n) +
         ".png";
}

// Every single picture the game loads, buttons excluded.
inline std::vector<std::string> AllPictureNames() {
  // The 43 pictures that have a constant of their own come first. With the 49 from the arrays and
  // the 48 splat frames appended after them, the result holds 140 names.
  std::vector<std::string> names = {
      kMenuImage,    kGameImage,     kCountImage,   kCloudsA,     kCloudsB,     kTitle,
      kTimeOver,     kWellDone,      kPause,        kLevelResult, kRoundMenu,   kGameOver,
      kInputHigh,    kReady,         kWarning,      kAbout,       kOptions,     kHighScores,
      kBlank,        kDispenserBase, kDispenserTop, kExplosion,   kCoin,        kLifeLoss,
      kLife,         kLifeLost,      kBadOne,       kPlug,        kPlugWide,    kBanana,
      kBomb,         kPadlock,       kNotAvailable, kVerdictOk,   kVerdictFail, kSquashedBase,
      kLessReleased, kLessPressed,   kMoreReleased, kMorePressed, kVolumeKnob,  kSoundOnIcon,
      kSoundOffIcon};
  // Generic because the arrays differ in length and so in type. The range insert builds a
  // std::string from each const char* as it copies.
  auto append = [&names](const auto& list) { names.insert(names.end(), list.begin(), list.end()); };
  append(kHelpPages);
  append(kBaseImages);
  append(kCreamImages);
  append(kToppingImages);
  // All ten belt frames are listed, including the tenth, which lies outside the nine-frame cycle.
  append(kBeltFrames);
  append(kLeverFrames);
  append(kArrowFrames);
  append(kCountdownFrames);
  append(kSplashFrames);
  // Four kinds of twelve frames each give 48 names, all frames of one kind before the next. Both
  // loops start at 1 because CreamSplatFrame expects counts from 1, and the 4 has to match the
  // size of kCreamSplatPrefixes.
  for (int kind = 1; kind <= 4; ++kind) {
    for (int n = 1; n <= kCreamSplatFrames; ++n) names.push_back(CreamSplatFrame(kind, n));
  }
  return names;
}

// Both pictures of every button.
inline std::vector<std::string> AllButtonPictureNames() {
  std::vector<std::string> names;
  // Adds the released name and then the pressed one, so the button at position i in the combined
  // order has its pictures at 2 * i and 2 * i + 1.
  auto add = [&names](const char* prefix) {
    names.push_back(std::string(prefix) + kReleasedSuffix);
    names.push_back(std::string(prefix) + kPressedSuffix);
  };
  for (const char* prefix : kButtonPrefixes) add(prefix);
  // The dispenser buttons follow the 21 others, so their names begin at position 42; with 33
  // buttons in all the result holds 66 names.
  for (const char* prefix : kGridButtons) add(prefix);
  return names;
}

// Every file the game loads from its asset folder: pictures, buttons, effects, music, data.
inline std::vector<std::string> AllAssetNames() {
  std::vector<std::string> names = AllPictureNames();
  // Kept in a local because the insert needs begin and end of the same vector; calling the
  // function twice would hand it iterators from two different temporaries.
  const std::vector<std::string> buttons = AllButtonPictureNames();
  names.insert(names.end(), buttons.begin(), buttons.end());
  // Effects, music and the score file follow the 140 pictures and 66 button pictures: 20 + 2 + 1
  // more, 229 names in all.
  names.insert(names.end(), kSoundEffects.begin(), kSoundEffects.end());
  names.push_back(kMenuMusic);
  names.push_back(kPlayMusic);
  names.push_back(kDefaultScores);
  return names;
}

}  // namespace cakeline::assets
