"""What the end-to-end tests use to run the real programs under Wine from
outside: the display, fresh prefixes, the robot, the checks of a prefix."""
