"""Helpers shared by every stage's content script: the records of barrage
profiles, enemy and bullet patterns, boss bodies and life holders, stage data,
and the writer that puts them under an assets folder.

A stage's own numbers (its waves, its boss's attacks and timings) live in
stages/<stage>/content/stage_content.py; tools/make_content.py runs them all."""
