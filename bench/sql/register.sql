SELECT mf_id, em_name, em_acno, mf_amt, mf_memo FROM mfile LEFT OUTER JOIN employee ON mfile.mf_id = employee.em_id
WHERE mf_fileno = '@FILENO@' AND mf_amt <> 0 ORDER BY mfile.mf_id;
SELECT mf_id FROM mfile LEFT OUTER JOIN employee ON mfile.mf_id = employee.em_id
WHERE mf_fileno = '@FILENO@' AND mf_amt <> 0 GROUP BY mfile.mf_id;
