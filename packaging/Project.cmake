# The project's names and addresses, in one place for everything that installs or packages the
# game: the desktop entry, the AppStream metainfo, the window's class and the manual pages.
# Change them here, never in code.

# The reverse-DNS id: the desktop entry's and metainfo's file names, the icon's name and the
# window's class (the desktop matches a window to its entry by it).
set(QUARN_APP_ID "org.quarnblocks.Quarn")
set(QUARN_APP_NAME "Quarn Blocks")
set(QUARN_HOMEPAGE "https://quarnblocks.org/")
set(QUARN_BUGTRACKER "https://quarnblocks.org/issues")
# Where the screenshots in docs/ are published: the metainfo names them by address.
set(QUARN_SCREENSHOTS_URL "https://quarnblocks.org/docs")
# The icon sizes painted for the desktop's icon theme (hicolor).
set(QUARN_ICON_SIZES 16 22 24 32 48 64 128 256 512)
