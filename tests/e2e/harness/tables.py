"""Tables of scenarios: each row a parametrised test whose id is the
scenario's name, so that the scenario's script is scenarios/NAME.robot and
-k NAME runs it."""

from pathlib import Path

import pytest

SCENARIOS = Path(__file__).resolve().parents[1] / "scenarios"  # the robot's scripts


def scenario(name, *values):
    """A row: the scenario's name, then the values of the table's columns."""
    return pytest.param(*values, id=name)
