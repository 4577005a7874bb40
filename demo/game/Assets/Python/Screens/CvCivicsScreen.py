# Demo stand-in for the civics screen (stock version).
SCREEN_TITLE = "CIVICS"
