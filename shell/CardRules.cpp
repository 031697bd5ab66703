/*
 * Decides whether a help card may appear, what it says and where its window goes. The texts sit in
 * a constant table indexed by card number, and the switches live in the settings object passed in,
 * so nothing here keeps state between calls. The parts fit together in one order: CardOffered
 * answers whether to show card n, CardText and CardPlacement supply the content and the rectangle,
 * and SetCardDismissed stores the user's choice, which a later CardOffered reads back. Creating
 * and showing the window is left to the caller.
 */
#include "shell/CardRules.h"

#include <algorithm>
#include <array>

#include "core/Settings.h"

namespace corvina::shell {

namespace {

// The texts as the program has always shown them, spelling included.
constexpr std::array<std::string_view, kCardCount> kCardTexts = {
    /*  0 */ "From time to time, you might find pop-up windows such as this one on the screen. These are the Corvina Information Cards. Each card can be disabled seperately, and the entire set can be enabled/disabled from the configuration box. ",
    /*  1 */ "Netscape limits the displayable size of a H.Rule to a maximum of 100 pixels (vertically). Corvina will automatically limit the size to that.",
    /*  2 */ "Microsoft Internet Explorer atomatically pads a Horz.rule at the top and bottom. If you place objects very close to an H.Rule, visual layout of the page may be affected.",
    /*  3 */ "Any HTML entered in the HTML/JAVA area, including image maps & tables, or any JAVA applet, is left un-checked and un-touched by Corvina, and the visual layout of the entire page may be affected.",
    /*  4 */ "Areas which are so thin are perfectly legal in Corvina, but selecting them later might be difficult. Also, some browsers will always pad areas, so thin areas may change.",
    /*  5 */ "Auto save can be a very handy feature, and a very useful one. If active, this will periodically save the file. In case there is a system crash, or Corvina is otherwise abnormally terminated, the file can be recovered.",
    /*  6 */ "Form submission information such as METHOD and URL can be changed at any time by invoking the pop-up menu for any form element ( by right-clicking on the element, and chosing 'Form details' ).",
    /*  7 */ "Welcome to Corvina. This program has been designed specifically with the aim of making easy the task of creating Web pages. Intelligent help windows guide you out of tight situations.",
    /*  8 */ "Pathname in files can be removed from the generated HTML. This should be done when your Web site has all the files in a single directory. Please ensure that all files relating to a page are in the same directory. You can use the 'Copy to page directory' option for this.",
    /*  9 */ "If the generated HTML never needs to be human-edited, then it can be stripped of all Carriage Returns / Line Feeds (CR/LF). This can result in substantial reduction in file size, but also makes the HTML hard to read.",
    /* 10 */ "The standard files for graphics on the Web are GIFs and JPGs. Try to use these files so that more browsers can show your images. You can use the Image Optimizer to convert the image to a JPG or GIF file. A JPG file can also be re-saved with more compression, while a GIF can be interlaced and/or made transparent",
    /* 11 */ "The Corvina HTML Workbench automatically prevents you from adding tags which fall inside other tags. You can choose a valid range by making sure that no incomplete tags are included.",
    /* 12 */ "While working with a project, it is better to start a new page using the 'New' option in the Project Manager. This ensures that the new page is created in the project directory.",
    /* 13 */ "You can use the 'mailto:' protocol to e-mail the form contents to a specific address. Just specify 'mailto:who@where' in the URL section of the form details, where who@where is the email address where the form should be mailed. Specify 'POST' as the METHOD.",
    /* 14 */ "You can select the 'Transparent' check-box in the text editor. This will make the background of the text 'see-thru', and whatever 'wallpaper' you have on your page will be visible where there's no text.",
    /* 15 */ "Any image can be used as a 'tiled wallpaper' in the background of the page. Even if there's an image, an appropriate background color should be chosen, which will be used in case the browser has it's images switched off.",
    /* 16 */ "The EMBED areas are filled with White, instead of the selected color. This is because of a similar behaviour (dependant on the plug-in used) in some web-browsers. The white area will be removed when the displayed size of the area matches the object's actual size.",
    /* 17 */ "Image maps associated with images can be easily incorporated in a page. After putting a map name in the Image properties, just enter the actual map in a 'custom' HTML area. Maps can be designed by clicking the 'Map' button in the HTML/Custom area editor.",
    /* 18 */ "If the map-name in the Image properties is not specified, and the 'Use Map' option is left checked, then the image is automatically treated as a server-side image map. For this to work, a link URL must be specified. If both a link, and an image-map name have been specified, the client-side is active",
    /* 19 */ "Due to a bug (feature?) in Netscape Navigator 3.0 Gold, (later versions not checked), if a H.Rule is made without the 3-D effect in a table cell, and is made more tall than it is wide, the resulting figure is actually close to a circle. This behaviour, however, is not duplicated in Corvina.",
    /* 20 */ "Script functions that have been entered in the custom HTML/Java area can be executed by specifying the event and the related function in the Event Code box, e.g., in JavaScript, to call 'mouseover()' when the mouse moves over a link, specify: onMouseOver=\"mouseover(1)\"",
    /* 21 */ "Normally, renaming any document in a project would mean manually changing all the links. Corvina automatically changes all references to a file when a document is renamed from the Project Manager.",
    /* 22 */ "After creating any area, the tool changes back to the select tool. That is, Corvina assumes you want to modify thearea that has just been created. However, if you want that the tool should not change after any area has been created, just de-select the Auto-Select option from the Config Dialog.",
    /* 23 */ "You can use the new Page Wizard to start off with a simple page. The Wizard starts you off with some text and image areas, and sets up page title and colors for you. After finishing, you can continue to edit/build the page later. The Wizard is accessible from 'File' menu.",
    /* 24 */ "Sometimes, if the page doesn't generate properly, or appears differently in the browser than in the design window, try checking the 'Disable Level 2 Generation' in the HTML menu. This setting is saved with the document and automatically used the next time. The new HTML may be slightly longer.",
    /* 25 */ "The FTP upload feature uploads all the required files in the directory specified. It creates the required directory structure on the server, and places all files in the correct subdirectory. However, make sure that the specified base directory is correct.",
    /* 26 */ "The 'Auto:Expand' feature is still experimental. In particular, special effects may have some problems in some browsers. Also, note that areas joined (close) to each other may appear further apart.",
    /* 27 */ "While saving the new image, there may have been a loss in quality / size. If you want to retain the quality, save using a different name and click on the 'Use new file on page' button after saving.",
    /* 28 */ "Since the new file has a different name, Corvina can automatically create the new image as a link to the original one. This is useful in case of image-galleries, where thumbnails are linked to the original (possibly larger) picture. Just click on 'Use new file on page', then on 'Link to old image'.",
    /* 29 */ "You can easily create a link, clicking on which will activate the mailer. This is called a 'mailto:' link. To do this, simply put the email address to which the mail it to be sent to, preceded by 'mailto:' (without the quotes)."
              " For example: mailto:webmaster@example.com",
    /* 30 */ "When resizing a small image to larger than it's actual size, the image appears 'pixelated':that is, it seems to be made of small boxes. To remove this distortion, you might try using the Image Optimizer to actually enlarge the image while keeping the 'Resample' option checked.",
    /* 31 */ "Themes can be used to change the appearance of a page (or a whole site, if applied from the project manager) in one go. Since they apply a number of changes to the documents, this action cannot be undone. You can, however, revert back to the last saved version. This effectively provides a way to undo a change of theme.",
};

}  // namespace

// The returned view points into the constant table of string literals, so it stays valid for the
// whole run and the caller neither copies nor frees it. The table is indexed by position: a text
// inserted in the middle would renumber the cards after it, and a dismissal already stored under
// an old number would then hide a different card. New texts therefore belong at the end, together
// with a larger kCardCount.
std::string_view CardText(int n) {
  // Both bounds are tested while n is still signed. A negative number such as -1 would turn into a
  // huge index in the size_t cast below and read far outside the table. Card 31 is the last one
  // accepted; 32 gives an empty view.
  if (n < 0 || n >= kCardCount) return {};
  // An entry left out of the table would still compile and give an empty view here, because the
  // array length comes from kCardCount and missing initialisers are value-initialised. Too many
  // entries stop the build instead.
  return kCardTexts[static_cast<size_t>(n)];
}

// Reads the switches and changes nothing, so asking does not use a card up: an offered card keeps
// coming back until it is dismissed or the whole set is switched off. The number is handed to the
// settings as it is; the range check is in CardText, where a number outside 0..31 gives an empty
// text.
bool CardOffered(const core::Settings& settings, int n, CardMode mode) {
  // Tested before the settings are looked at, so a forced card appears even when it was dismissed
  // earlier and the whole set is off.
  if (mode == CardMode::Forced) return true;
  // Either switch alone is enough to hide the card. With the whole set off the single card's key
  // is not even read, and its stored value survives, so switching the set on again brings back
  // just those cards that were not dismissed one by one.
  return !settings.NoCards() && !settings.CardDisabled(n);
}

// Touches the key of this one card and leaves the switch for the whole set alone. Clearing the box
// for card 5 therefore makes it available again, yet CardOffered still answers false for it in
// Offered mode while NoCards is on.
core::Status SetCardDismissed(core::Settings& settings, int n, bool dismissed) {
  // The status of the write goes back to the caller unchanged; after a failure the choice cannot
  // be relied on to be there at the next start.
  return dismissed ? settings.DisableCard(n) : settings.EnableCard(n);
}

// Works in the coordinates of `screen`, whose Left and Top need not be 0, for instance on a second
// monitor. On a screen of 0,0 to 1920,1040 a card of 300 by 200 with the main window ending at 600
// gets left 1600 and top 580, thus 1600,580 to 1900,780. With the main window ending at 1040 the
// first top is 1020, which is pulled up to 840 so that the card ends exactly at 1040.
core::Rect CardPlacement(const core::Rect& screen, int32_t mainWindowBottom, int32_t width, int32_t height) {
  // A card wider than the screen less its margin would start left of the screen. The lower bound
  // keeps its left edge visible and lets the right side run over instead.
  const int32_t left = std::max(screen.Left, screen.Right - kCardMargin - width);
  // This is only the wished position; the two limits that follow may move it up or down.
  int32_t top = mainWindowBottom - kCardMargin;
  // A window that reaches the bottom of the screen would push the card out of sight.
  top = std::min(top, screen.Bottom - height);
  // This limit has to come after the one for the bottom. A card 1100 high on a screen of 1040 gets
  // top -60 from the bottom limit and is set back to 0 here, so the start of the card stays
  // visible and its end is cut off. In the other order the card's top would end up above the
  // screen.
  top = std::max(top, screen.Top);
  // The size is passed through unchanged: the card is moved to fit, not shrunk.
  return {left, top, left + width, top + height};
}

}  // namespace corvina::shell
