#!/usr/bin/env python3
"""Copies the shipped content to a folder and sets fields of its tuning
record there, for a test that plays a tuned game:

  tuned_content.py DIR '{"PlayTimeSec": 12}'
"""
import json
import os
import shutil
import sys

folder, fields = sys.argv[1], json.loads(sys.argv[2])
shutil.copytree(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"), folder)
path = os.path.join(folder, "System", "BellanceData.json")
data = json.load(open(path))
data["fields"].update(fields)
json.dump(data, open(path, "w"))
