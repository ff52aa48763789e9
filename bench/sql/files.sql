SELECT mf_fileno, mf_description FROM mfile GROUP BY mf_fileno, mf_description ORDER BY mf_fileno;
